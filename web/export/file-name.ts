/** What a project without a usable title is saved as. */
export const UNTITLED_FILE_STEM = "untitled-project";

/**
 * The file name of an export: the title in lower case with every run of
 * other characters than a-z, 0-9, "." and "-" turned into one "-", without
 * a leading or trailing "-", then "." and the format. A title that leaves
 * nothing (empty, missing, or only punctuation) would give a bare ".md",
 * which file managers hide and save dialogs refuse; such a project is saved
 * under "untitled-project" instead. A format that is not a short word of
 * letters and digits is named "txt", so the name never carries a path
 * separator.
 */
export function exportFileName(title: string | null | undefined, format: string): string {
  let stem = (title ?? "")
    .toLowerCase()
    .replace(/[^a-z0-9.-]+/g, "-")
    .replace(/-+/g, "-")
    .replace(/^-|-$/g, "")
    // A name that starts with a dot is hidden on the desktop.
    .replace(/^[.-]+/, "");
  if (stem.replace(/[.-]/g, "") === "") stem = UNTITLED_FILE_STEM;
  const extension = /^[a-z0-9]{1,8}$/.test(format) ? format : "txt";
  return `${stem}.${extension}`;
}
