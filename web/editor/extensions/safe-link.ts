// Links may only point at web pages, mail addresses and phone numbers.
// Anything else (javascript:, data:, file:, relative paths that a host page
// could resolve against its own origin) is refused both when HTML is read
// and when a link is typed, pasted or set.
const ALLOWED_SCHEMES = new Set(["http:", "https:", "mailto:", "tel:"]);

export function isSafeLinkHref(href: string | null | undefined): boolean {
  if (typeof href !== "string") return false;
  const trimmed = href.trim();
  if (!trimmed) return false;
  // Control characters and white space inside a scheme are how browsers get
  // talked into "java\nscript:"; such addresses are refused outright.
  if (/[\u0000-\u001f\u007f]/.test(trimmed)) return false;
  let url: URL;
  try {
    url = new URL(trimmed);
  } catch {
    return false;
  }
  return ALLOWED_SCHEMES.has(url.protocol);
}
