// The two text forms every export is made from: a Markdown text (the
// Markdown and plain-text files, and the PDF writer's input) and a book HTML
// text (the DOCX and EPUB writers' input).
import { getChapterSynopsis, getChapterText, getCharacterAttributes, type ChapterRow, type ProjectRow, type WorldElement } from "@/web/foundation/data";
import { pageTranslator, type ExportTranslator } from "./labels";
import { escapeXml, htmlToOneLine, htmlToPlainText, replaceMentions } from "./text";
import type { ExportOptions } from "./types";

const NO_CONTENT = "_No content available for this chapter._";

/** The chapters an export covers: all, none, or the listed ids in manuscript order. */
export function selectChapters(chapters: ChapterRow[], include: ExportOptions["includeManuscript"]): ChapterRow[] {
  if (include === false) return [];
  if (Array.isArray(include)) {
    const wanted = new Set(include);
    return chapters.filter((chapter) => wanted.has(chapter.id));
  }
  return chapters;
}

export function projectTitle(project: Pick<ProjectRow, "title">, tr: ExportTranslator): string {
  return project.title || tr("Untitled Project");
}

/** A chapter's shown title: its own, else "Chapter" and its 1-based position. */
export function chapterTitle(chapter: Pick<ChapterRow, "title">, position: number, tr: ExportTranslator): string {
  return chapter.title || `${tr("Chapter")} ${position}`;
}

/** The world sections, in the order they are printed. */
export const WORLD_SECTIONS = [
  { title: "Characters", kind: "character", flag: "includeCharacters" },
  { title: "Locations", kind: "location", flag: "includeLocations" },
  { title: "Lore", kind: "lore", flag: "includeLore" },
  { title: "Items", kind: "item", flag: "includeItems" },
  { title: "Ideas", kind: "idea", flag: "includeIdeas" },
  { title: "Research", kind: "research", flag: "includeResearch" },
  { title: "Wiki Entries", kind: "encyclopedia", flag: "includeEncyclopedia" },
] as const;

/** The kinds of world elements the options select. */
export function selectedKinds(options: ExportOptions): string[] {
  return WORLD_SECTIONS.filter((section) => options[section.flag] === true).map((section) => section.kind);
}

const CHARACTER_FIELDS = [
  ["Role", "role"],
  ["Status", "status"],
  ["Nationality", "nationality"],
  ["Age", "age"],
  ["Occupation", "occupation"],
] as const;

const CHARACTER_TEXTS = [
  ["Summary", "summary"],
  ["Appearance", "appearance"],
  ["Personality", "personality"],
  ["Motivation", "motivation"],
  ["Conflict", "conflict"],
  ["Arc", "arc"],
  ["Notes", "notes"],
] as const;

// Keys that hold pictures, addresses or bookkeeping rather than prose.
const SKIPPED_KEYS = new Set(["image_path", "image_updated_at", "map_image_url", "image_url", "item_image_url", "order_index"]);

/**
 * Keys never printed in the generic attribute list. Besides the fixed ones,
 * any key naming a picture or an address is left out: such values are
 * storage paths, signed addresses or whole "data:" images, which would put
 * megabytes of base64 into a book.
 */
export function isHiddenAttributeKey(key: string): boolean {
  return SKIPPED_KEYS.has(key) || /image|url|avatar|thumbnail/i.test(key);
}

/**
 * Text that is really data: a "data:" address, or JSON text (the planning
 * pages store lists such as diagram data as JSON inside attributes). Printing
 * it would show raw JSON in a book, so it is left out.
 */
export function isDataText(value: string): boolean {
  const text = value.trim();
  if (/^data:/i.test(text)) return true;
  if (!(text.startsWith("{") || text.startsWith("["))) return false;
  try {
    const parsed: unknown = JSON.parse(text);
    return typeof parsed === "object" && parsed !== null;
  } catch {
    return false;
  }
}

/** `key_figures` gives "Key Figures", `diagramType` gives "Diagram Type". */
export function attributeLabel(key: string): string {
  return key
    .replace(/_/g, " ")
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .split(/\s+/)
    .filter((word) => word !== "")
    .map((word) => word[0].toUpperCase() + word.slice(1))
    .join(" ");
}

/** An attribute value on one line; "" for what cannot or should not be printed. */
export function attributeValue(value: unknown): string {
  if (typeof value === "string") return isDataText(value) ? "" : htmlToOneLine(value);
  if (typeof value === "number") return Number.isFinite(value) ? String(value) : "";
  if (typeof value === "boolean") return String(value);
  if (Array.isArray(value)) {
    return value
      .map(attributeValue)
      .filter((item) => item !== "")
      .join(", ");
  }
  if (typeof value === "object" && value !== null) {
    return Object.entries(value as Record<string, unknown>)
      .filter(([key]) => !isHiddenAttributeKey(key))
      .map(([key, item]) => [attributeLabel(key), attributeValue(item)] as const)
      .filter(([, item]) => item !== "")
      .map(([label, item]) => `${label}: ${item}`)
      .join("; ");
  }
  return "";
}

class MarkdownLines {
  readonly lines: string[] = [];

  private separate(): void {
    if (this.lines.length > 0 && this.lines[this.lines.length - 1] !== "") this.lines.push("");
  }

  push(line: string): void {
    this.lines.push(line);
  }

  last(): string | undefined {
    return this.lines[this.lines.length - 1];
  }

  heading(level: number, text: string): void {
    this.separate();
    this.lines.push(`${"#".repeat(level)} ${text}`, "");
  }

  paragraphs(html: string | null | undefined): void {
    for (const block of htmlToPlainText(html).split(/\n{2,}/)) {
      const text = block.trim();
      if (text !== "") this.lines.push(text, "");
    }
  }

  rule(): void {
    this.separate();
    this.lines.push("---", "");
  }

  text(): string {
    return this.lines.join("\n").replace(/\n{3,}/g, "\n\n").trim();
  }
}

function byName(a: WorldElement, b: WorldElement): number {
  return (a.name ?? "").localeCompare(b.name ?? "");
}

function writeCharacter(md: MarkdownLines, element: WorldElement): void {
  const attributes = getCharacterAttributes(element.attributes);
  let fields = 0;
  for (const [label, key] of CHARACTER_FIELDS) {
    const value = attributeValue(attributes[key]);
    if (value === "") continue;
    md.push(`- **${label}:** ${value}`);
    fields += 1;
  }
  if (fields > 0) md.push("");
  for (const [label, key] of CHARACTER_TEXTS) {
    const value = attributes[key];
    if (htmlToPlainText(value) === "") continue;
    md.heading(3, label);
    md.paragraphs(value);
  }
}

function writeAttributes(md: MarkdownLines, element: WorldElement): void {
  const attributes = element.attributes && typeof element.attributes === "object" && !Array.isArray(element.attributes) ? element.attributes : {};
  let fields = 0;
  for (const [key, value] of Object.entries(attributes as Record<string, unknown>)) {
    if (value === null || value === undefined || isHiddenAttributeKey(key)) continue;
    const text = attributeValue(value);
    if (text === "") continue;
    md.push(`- **${attributeLabel(key)}:** ${text}`);
    fields += 1;
  }
  if (fields > 0) md.push("");
}

/** The Markdown text of an export. `chapters` and `elements` are what was read. */
export function buildExportMarkdown(
  project: ProjectRow,
  chapters: ChapterRow[],
  elements: WorldElement[],
  options: ExportOptions,
  tr: ExportTranslator = pageTranslator(),
): string {
  const md = new MarkdownLines();
  const book = options.exportAsBook === true;
  const count = (kind: string) => elements.filter((element) => element.type === kind).length;
  const countLine = (label: string, value: string | number) => md.push(`**${tr(label)}:** ${value}`);

  if (book || options.includeTitlePage) {
    md.heading(1, projectTitle(project, tr));
    md.paragraphs(project.description);
    const genre = htmlToPlainText(project.genre);
    if (genre !== "") {
      countLine("Genre", genre);
      md.push("");
    }
    countLine("Chapters", chapters.length);
    countLine("Characters", count("character"));
    countLine("Locations", count("location"));
    countLine("Lore entries", count("lore"));
    countLine("Items", count("item"));
    countLine("Ideas", count("idea"));
    if (options.includeResearch) countLine("Research", count("research"));
    if (options.includeEncyclopedia) countLine("Wiki Entries", count("encyclopedia"));
    md.push("");
    md.rule();
  }

  if (chapters.length > 0) {
    const titles = chapters.map((chapter, i) => chapterTitle(chapter, i + 1, tr));
    const body = (chapter: ChapterRow) => {
      const text = getChapterText(chapter.content);
      md.paragraphs(htmlToPlainText(text) === "" ? tr(NO_CONTENT) : text);
    };
    if (book) {
      md.heading(2, tr("Table of Contents"));
      titles.forEach((title, i) => md.push(`${i + 1}. ${title}`));
      md.push("");
      chapters.forEach((chapter, i) => {
        md.heading(2, `${tr("Chapter")} ${i + 1}: ${titles[i]}`);
        md.paragraphs(getChapterSynopsis(chapter.content));
        body(chapter);
        if (i < chapters.length - 1) md.rule();
      });
    } else {
      md.heading(1, tr("Manuscript"));
      if (options.includeTableOfContents) {
        md.heading(2, tr("Table of Contents"));
        titles.forEach((title) => md.push(`- ${title}`));
        md.push("");
      }
      chapters.forEach((chapter, i) => {
        md.heading(2, `${i + 1}. ${titles[i]}`);
        const synopsis = getChapterSynopsis(chapter.content);
        if (htmlToPlainText(synopsis) !== "") {
          md.heading(3, tr("Synopsis"));
          md.paragraphs(synopsis);
        }
        body(chapter);
      });
    }
  }

  if (!book) {
    for (const section of WORLD_SECTIONS) {
      if (options[section.flag] !== true) continue;
      const members = elements.filter((element) => element.type === section.kind).sort(byName);
      if (members.length === 0) continue;
      md.rule();
      md.heading(1, section.title);
      for (const element of members) {
        md.heading(2, element.name);
        md.paragraphs(element.description);
        if (section.kind === "character") writeCharacter(md, element);
        else writeAttributes(md, element);
      }
    }
  }
  return md.text();
}

/** The book HTML of an export: an optional title page, then each chapter under a centred heading. */
export function buildExportHtml(
  project: ProjectRow,
  chapters: ChapterRow[],
  _elements: WorldElement[],
  options: ExportOptions,
  tr: ExportTranslator = pageTranslator(),
): string {
  const lines: string[] = [];
  if (options.exportAsBook === true || options.includeTitlePage) {
    lines.push('<div class="title-page" style="text-align: center; margin-bottom: 50pt;">');
    lines.push(`<h1>${escapeXml(projectTitle(project, tr))}</h1>`);
    const genre = htmlToPlainText(project.genre);
    if (genre !== "") lines.push(`<h2>${escapeXml(genre)}</h2>`);
    const description = htmlToPlainText(project.description);
    if (description !== "") lines.push(`<p class="no-indent" style="margin-top: 40pt;">${escapeXml(description)}</p>`);
    lines.push("</div>");
  }
  selectChapters(chapters, options.includeManuscript).forEach((chapter, i) => {
    lines.push(`<h2 style="text-align: center; margin-top: 40pt; margin-bottom: 20pt;">${escapeXml(chapterTitle(chapter, i + 1, tr))}</h2>`);
    const text = getChapterText(chapter.content);
    lines.push(text ? replaceMentions(text) : `<p>${tr(NO_CONTENT)}</p>`);
  });
  return lines.join("\n");
}
