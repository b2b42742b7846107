// Placeholder until the public site's header is built: the layout already
// reserves its place above every route.
export function Header() {
  return null;
}
