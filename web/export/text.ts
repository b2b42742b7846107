// Text helpers shared by the export forms: XML escaping, entity decoding,
// mention labels and the conversion of rich-text HTML into plain text.

/** "&", "<", ">", the double quote and the apostrophe, in that order. */
export function escapeXml(text: string): string {
  return text
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/'/g, "&apos;");
}

const NAMED_ENTITIES: Record<string, string> = {
  amp: "&",
  lt: "<",
  gt: ">",
  quot: '"',
  apos: "'",
  nbsp: "\u00a0",
  // Typographic signs that pasted text and older stored chapters carry.
  copy: "©",
  reg: "®",
  trade: "™",
  hellip: "…",
  mdash: "—",
  ndash: "–",
  lsquo: "‘",
  rsquo: "’",
  ldquo: "“",
  rdquo: "”",
  laquo: "«",
  raquo: "»",
  bull: "•",
  middot: "·",
  deg: "°",
  euro: "€",
  pound: "£",
  sect: "§",
  shy: "\u00ad",
};

/**
 * Decodes the named entities the editor writes and numeric references, in
 * one pass over the text. Decoding entity after entity would turn the typed
 * text "&lt;" (stored as "&amp;lt;") into "<"; one pass keeps it as typed.
 * Unknown names and references to impossible code points stay as written.
 */
export function decodeEntities(text: string): string {
  return text.replace(/&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]+);/g, (whole, body: string) => {
    if (body[0] === "#") {
      const code = body[1] === "x" || body[1] === "X" ? parseInt(body.slice(2), 16) : parseInt(body.slice(1), 10);
      if (!Number.isFinite(code) || code <= 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return whole;
      return String.fromCodePoint(code);
    }
    return NAMED_ENTITIES[body] ?? NAMED_ENTITIES[body.toLowerCase()] ?? whole;
  });
}

// A mention is a span with data-type="mention" whose text is "@" + label.
// The editor never nests elements inside it, so the first closing span ends it.
const MENTION_SPAN = /<span\b[^>]*\bdata-type\s*=\s*(["'])mention\1[^>]*>([\s\S]*?)<\/span\s*>/gi;

/** Replaces every mention span by its label: its inner text, trimmed, without one leading "@". */
export function replaceMentions(html: string): string {
  return html.replace(MENTION_SPAN, (_whole, _quote, inner: string) => {
    const label = inner.replace(/<[^>]*>/g, "").trim();
    return label.startsWith("@") ? label.slice(1) : label;
  });
}

const BLOCK_TAG = /<\/?(?:p|div|section|article|blockquote|h[1-6])\b[^>]*>/gi;

/** Rich-text HTML as plain text: one line feed per block edge, list items as "- " lines. */
export function htmlToPlainText(html: string | null | undefined): string {
  if (!html) return "";
  let text = String(html)
    .replace(/&nbsp;/gi, " ")
    .replace(/\r\n/g, "\n");
  text = replaceMentions(text)
    // The editor wraps every list item's text in a paragraph; read as two
    // blocks, "- " and the text would land on separate lines.
    .replace(/(<li\b[^>]*>)\s*<p\b[^>]*>/gi, "$1")
    .replace(/<\/p\s*>\s*(<\/li\s*>)/gi, "$1")
    .replace(/<br\s*\/?\s*>/gi, "\n")
    .replace(BLOCK_TAG, "\n")
    .replace(/<li\b[^>]*>/gi, "- ")
    .replace(/<\/li\s*>/gi, "\n")
    .replace(/<[^>]*>/g, " ");
  text = decodeEntities(text).replace(/\u00a0/g, " ");
  return text
    .replace(/[ \t]*\n[ \t]*/g, "\n")
    .replace(/[ \t]{2,}/g, " ")
    .replace(/\n{3,}/g, "\n\n")
    .trim();
}

/** The plain text on one line: every stretch of white space holding a line feed becomes " / ". */
export function htmlToOneLine(html: string | null | undefined): string {
  return htmlToPlainText(html).replace(/\s*\n\s*/g, " / ").trim();
}
