// Stored rich text is HTML, and HTML need not be well-formed XML: a line
// break without its closing slash, named entities XML does not know, a
// video's iframe. An EPUB reader parses chapter files as XML and refuses
// such a file whole. This serialiser reads the editor's HTML with a small
// tolerant tokenizer and writes well-formed XHTML that keeps the text and
// its markup: elements outside a known list are unwrapped (their text
// stays), active or embedded content is dropped, attributes are kept only
// where they mean something in a book, and pictures either point into the
// package or give way to their alternative text.
import { decodeEntities } from "../text";

/** A picture that the package holds, by the address the HTML used. */
export interface PackagedImage {
  href: string;
}

export interface XhtmlOptions {
  /** Pictures in the package, keyed by their `src` in the HTML. */
  images?: Map<string, PackagedImage>;
}

const VOID = new Set(["br", "hr", "img"]);

// Elements that are dropped together with everything inside them.
const DROPPED = new Set(["script", "style", "iframe", "object", "embed", "video", "audio", "noscript", "template", "svg", "math", "form", "button", "select", "textarea", "input", "canvas", "head", "title", "meta", "link"]);

const GLOBAL_ATTRIBUTES = ["class", "style", "title", "lang", "dir"];

// The elements written as they are, with the attributes each keeps.
const KEPT: Record<string, string[]> = {
  p: [], div: [], section: [], article: [], blockquote: [], pre: [], code: [], span: [],
  h1: [], h2: [], h3: [], h4: [], h5: [], h6: [],
  strong: [], b: [], em: [], i: [], u: [], s: [], del: [], ins: [], mark: [], sub: [], sup: [], small: [], q: [],
  ul: [], ol: ["start", "reversed"], li: ["value"],
  a: ["href"], br: [], hr: [], img: ["alt"],
  table: [], thead: [], tbody: [], tfoot: [], tr: [], td: ["colspan", "rowspan"], th: ["colspan", "rowspan", "scope"],
  figure: [], figcaption: [], caption: [],
};

// Opening one of these closes an open paragraph, as an HTML parser would.
const CLOSES_PARAGRAPH = new Set(["p", "div", "section", "article", "blockquote", "pre", "ul", "ol", "table", "hr", "figure", "h1", "h2", "h3", "h4", "h5", "h6"]);

const SAFE_LINK = /^(https?:|mailto:|tel:)/i;

function escapeText(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\u00a0/g, "&#160;");
}

function escapeAttribute(text: string): string {
  return escapeText(text).replace(/"/g, "&quot;");
}

/** The attributes of a tag, values decoded. */
export function parseAttributes(source: string): Map<string, string> {
  const attributes = new Map<string, string>();
  const pattern = /([^\s=/"'>]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))?/g;
  for (const m of source.matchAll(pattern)) {
    const name = m[1].toLowerCase();
    if (!attributes.has(name)) attributes.set(name, decodeEntities(m[2] ?? m[3] ?? m[4] ?? ""));
  }
  return attributes;
}

/**
 * A style attribute that a CSS parser takes as it is: declarations of a
 * property name and a plain value. Anything else (broken text, rules,
 * escapes, addresses) is dropped, since EPUB readers reject the whole file
 * over a style they cannot parse.
 */
function isPlainStyle(style: string): boolean {
  return style
    .split(";")
    .filter((declaration) => declaration.trim() !== "")
    .every((declaration) => /^\s*-?[a-zA-Z][a-zA-Z-]*\s*:\s*[^;:{}<>\\()"']+$/.test(declaration));
}

/** Stripped of control characters XML forbids. */
function xmlSafe(text: string): string {
  // eslint-disable-next-line no-control-regex
  return text.replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]/g, "");
}

export function htmlToXhtml(html: string, options: XhtmlOptions = {}): string {
  const images = options.images ?? new Map<string, PackagedImage>();
  const out: string[] = [];
  const stack: string[] = [];
  let dropping: string | null = null;
  let dropDepth = 0;

  const close = (name: string) => {
    const at = stack.lastIndexOf(name);
    if (at < 0) return;
    while (stack.length > at) out.push(`</${stack.pop()}>`);
  };

  const token = /<!--[\s\S]*?(?:-->|$)|<!\[CDATA\[[\s\S]*?(?:\]\]>|$)|<![^>]*>|<\?[^>]*>|<(\/?)([a-zA-Z][a-zA-Z0-9-]*)((?:"[^"]*"|'[^']*'|[^'">])*)>|[^<]+|</g;
  for (const m of html.matchAll(token)) {
    const whole = m[0];
    const name = m[2]?.toLowerCase();
    if (!name) {
      if (dropping || whole.startsWith("<!") || whole.startsWith("<?")) continue;
      out.push(escapeText(xmlSafe(decodeEntities(whole))));
      continue;
    }
    const closing = m[1] === "/";
    if (dropping) {
      if (name === dropping) dropDepth += closing ? -1 : /\/\s*$/.test(m[3]) ? 0 : 1;
      if (dropDepth === 0) dropping = null;
      continue;
    }
    if (DROPPED.has(name)) {
      if (!closing && !/\/\s*$/.test(m[3])) {
        dropping = name;
        dropDepth = 1;
      }
      continue;
    }
    const allowed = KEPT[name];
    if (!allowed) continue; // unwrapped: the element goes, its content stays
    if (closing) {
      if (!VOID.has(name)) close(name);
      continue;
    }
    if (CLOSES_PARAGRAPH.has(name) && stack.includes("p")) close("p");
    if (name === "li" && stack.lastIndexOf("li") > Math.max(stack.lastIndexOf("ul"), stack.lastIndexOf("ol"))) close("li");
    const attributes = parseAttributes(m[3]);
    if (name === "img") {
      const src = attributes.get("src") ?? "";
      const packaged = images.get(src);
      const alt = xmlSafe(attributes.get("alt") ?? "");
      if (packaged) out.push(`<img src="${escapeAttribute(packaged.href)}" alt="${escapeAttribute(alt)}"/>`);
      else if (alt.trim() !== "") out.push(`<span class="image-alt">${escapeText(alt)}</span>`);
      continue;
    }
    const kept: string[] = [];
    for (const attribute of [...GLOBAL_ATTRIBUTES, ...allowed]) {
      const value = attributes.get(attribute);
      if (value === undefined) continue;
      if (attribute === "href" && !SAFE_LINK.test(value.trim())) continue;
      if (attribute === "dir" && !/^(ltr|rtl|auto)$/.test(value)) continue;
      if ((attribute === "colspan" || attribute === "rowspan" || attribute === "start" || attribute === "value") && !/^-?\d+$/.test(value)) continue;
      if (attribute === "reversed") {
        kept.push(' reversed="reversed"');
        continue;
      }
      if (attribute === "style" && !isPlainStyle(value)) continue;
      if (attribute === "scope" && !/^(row|col|rowgroup|colgroup)$/.test(value)) continue;
      kept.push(` ${attribute}="${escapeAttribute(xmlSafe(value))}"`);
    }
    if (VOID.has(name)) {
      out.push(`<${name}${kept.join("")}/>`);
      continue;
    }
    out.push(`<${name}${kept.join("")}>`);
    stack.push(name);
  }
  while (stack.length) out.push(`</${stack.pop()}>`);
  return out.join("");
}

/** The `src` of every picture in the HTML, with its storage path when it has one. */
export function imageSources(html: string): { src: string; storagePath: string | null }[] {
  const found: { src: string; storagePath: string | null }[] = [];
  for (const m of html.matchAll(/<img\b((?:"[^"]*"|'[^']*'|[^'">])*)>/gi)) {
    const attributes = parseAttributes(m[1]);
    const src = attributes.get("src") ?? "";
    if (src) found.push({ src, storagePath: attributes.get("data-storage-path") || null });
  }
  return found;
}
