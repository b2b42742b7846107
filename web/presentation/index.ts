// The read-only presentation of a workspace: the view that the dashboard
// shows in view mode and the public project page shows to its visitors.
export { PresentationView } from "./PresentationView";
export { VIEW_MODULES, resolveViewModule, type ViewModule } from "./modules";
