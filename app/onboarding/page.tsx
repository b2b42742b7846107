import { OnboardingPage } from "@/web/sharing";

export default function Onboarding() {
  return <OnboardingPage />;
}
