/**
 * Schemes that may leave the page. Anything else (file:, javascript:, custom
 * protocol handlers) could run local programs or script, and addresses come
 * from user text and shared projects, so they are refused outright.
 */
export const OPENABLE_SCHEMES: readonly string[] = ["http:", "https:", "mailto:", "tel:"];

export function isOpenableUrl(url: unknown): url is string {
  if (typeof url !== "string" || url.trim() === "") return false;
  let parsed: URL;
  try {
    parsed = new URL(url.trim());
  } catch {
    return false;
  }
  return OPENABLE_SCHEMES.includes(parsed.protocol);
}
