// Sharing and account: sign-in and the sign-up wizard.
export { LoginPage } from "./LoginPage";
export { OnboardingPage } from "./onboarding/OnboardingPage";
export { signInTarget, DEFAULT_SIGN_IN_TARGET } from "./sign-in-target";
export { PENDING_PROJECT_KEY } from "./onboarding/sign-up-flow";
export { CollaboratorsPage } from "./collaborators/CollaboratorsPage";
export { InviteAcceptPage } from "./invite/InviteAcceptPage";
export { PublicProjectPage } from "./public-project/PublicProjectPage";
export { SettingsPage } from "./settings/SettingsPage";
export { AccountDeletionPage } from "./account/AccountDeletionPage";
