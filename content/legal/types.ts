import type { ContentLanguage } from "../language";

/**
 * Text of a legal page. Inline text may mark bold spans with "**", and
 * nothing else: the pages split it with `inlineSpans` rather than running a
 * Markdown renderer over it.
 */
export type LegalBlock =
  | { kind: "paragraph"; text: string }
  | { kind: "list"; items: readonly string[] }
  /** A sentence around the mailbox's address, which the page links from its configuration. */
  | { kind: "contact"; before: string; mailbox: "privacy" | "support"; after: string };

export interface LegalSection {
  heading: string;
  blocks: readonly LegalBlock[];
}

export interface LegalDocument {
  language: ContentLanguage;
  /** The line shown above the title. */
  lastUpdated: string;
  title: string;
  introduction: string;
  sections: readonly LegalSection[];
}

export type DataUsageIcon = "database" | "circuit-brain" | "shield-check" | "badge-check";

export interface DataUsagePoint {
  icon: DataUsageIcon;
  title: string;
  text: string;
}

export interface DataUsageText {
  title: string;
  introduction: string;
  points: readonly DataUsagePoint[];
  footnote: string;
}

export interface InlineSpan {
  text: string;
  bold: boolean;
}

/**
 * Splits inline legal text at its "**" markers. An unmatched final marker is
 * kept as literal text, so a typo shows up on the page instead of swallowing
 * the rest of the paragraph.
 */
export function inlineSpans(text: string): InlineSpan[] {
  const parts = text.split("**");
  if (parts.length % 2 === 0) {
    const last = parts.pop() ?? "";
    parts[parts.length - 1] += `**${last}`;
  }
  return parts
    .map((part, index) => ({ text: part, bold: index % 2 === 1 }))
    .filter((span) => span.text.length > 0);
}
