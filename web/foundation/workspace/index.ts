// The workspace state of one page: the provider, its hook and its context.
export { DashboardWorkspaceProvider, type DashboardWorkspaceProviderProps } from "./DashboardWorkspaceProvider";
export { DashboardWorkspaceContext, useDashboardWorkspace, type DashboardWorkspaceValue } from "./context";
export type { ReceivedInvitation, LoadOptions } from "./environment";
export { ACTIVE_PROJECT_KEY } from "./active-project-id";
export { ChapterGoneError } from "./chapters-slice";
export { startWorkspaceLoad } from "./early-load";
