// The media picker: the one dialog through which the workspace chooses an
// image (gallery, upload or drawing), handing back a library file's path.
export { MediaPickerDialog, type MediaPickerDialogProps } from "./MediaPickerDialog";
