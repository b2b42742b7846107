// The public site: its header (placed above every route by the app layout),
// the start page and the not-found page.
export { Header } from "./Header";
export { NotFoundPage } from "./NotFoundPage";
export { StartPage } from "./StartPage";
