// The file library: the project's uploaded files with previews, uploads,
// downloads (through the native save dialog in the desktop host) and
// deletion, and the drawing board whose pictures are saved into it.
export { FilesPage } from "./FilesPage";
