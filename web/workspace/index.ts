// The workspace shell: the dashboard layout and its frame, the navigation
// model, the sidebar and the page kit that every workspace page builds on.
export { DashboardLayout } from "./DashboardLayout";
export { DashboardFrame, type DashboardFrameProps } from "./DashboardFrame";
export { WorkspaceGate } from "./WorkspaceGate";
export { MobileBottomNav } from "./MobileBottomNav";
export { WorkspaceSidebar, type WorkspaceSidebarProps } from "./sidebar/WorkspaceSidebar";
export * from "./navigation";
export type { DashboardMode } from "./layout-state";
export * from "./page-kit";
export { DashboardHomePage } from "./home/DashboardHomePage";
export { ProjectsPage } from "./projects/ProjectsPage";
