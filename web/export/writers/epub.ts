// The EPUB writer: the export's book HTML as the one chapter of an EPUB 3
// package. The archive's entries are stored, not compressed, with
// `mimetype` first and no folder entries, as readers expect of an OCF
// container; the chapter is converted to well-formed XHTML on the way in.
import { createPacer } from "../pacing";
import { escapeXml } from "../text";
import type { ExportResult } from "../types";
import { htmlToXhtml, imageSources, type PackagedImage } from "./xhtml";

export const EPUB_CONTENT_TYPE = "application/epub+zip";

/** A picture's bytes and type, or null when it cannot be had. */
export type ImageLoader = (src: string, storagePath: string | null) => Promise<{ bytes: Uint8Array; mediaType: string } | null>;

export interface EpubWriterOptions {
  signal?: AbortSignal;
  onProgress?: (fraction: number) => void;
  /** Fetches pictures that are not "data:" addresses; without it they give way to their alternative text. */
  loadImage?: ImageLoader;
  /** The package's modification time; now when not given. */
  now?: Date;
  /** A fresh identifier per export; `crypto.randomUUID` when not given. */
  uuid?: () => string;
}

// Picture types every EPUB 3 reader must show; others would need a fallback.
const IMAGE_TYPES: Record<string, string> = { "image/png": "png", "image/jpeg": "jpg", "image/gif": "gif" };

export const CHAPTER_STYLE = [
  'body { font-family: "Garamond", "Times New Roman", serif; font-size: 12pt; line-height: 1.5; }',
  "h1 { text-align: center; font-size: 24pt; margin-top: 50pt; margin-bottom: 24pt; page-break-before: always; }",
  "h2 { text-align: center; font-size: 18pt; margin-top: 24pt; margin-bottom: 12pt; page-break-before: always; }",
  "h3 { font-size: 14pt; margin-top: 16pt; margin-bottom: 8pt; }",
  "p { margin: 0; text-indent: 0.25in; text-align: justify; }",
  "p.no-indent { text-indent: 0; }",
  ".title-page { text-align: center; page-break-after: always; display: flex; flex-direction: column; justify-content: center; height: 100vh; }",
  ".title-page h1 { page-break-before: avoid; font-size: 36pt; margin-bottom: 12pt; }",
  ".title-page h2 { page-break-before: avoid; font-size: 16pt; font-weight: normal; margin-top: 0; }",
].join("\n");

function decodeDataAddress(src: string): { bytes: Uint8Array; mediaType: string } | null {
  const m = /^data:([^;,]+)((?:;[^;,]*)*),(.*)$/is.exec(src);
  if (!m) return null;
  const base64 = /;base64/i.test(m[2]);
  try {
    if (base64) {
      const binary = atob(m[3].replace(/\s+/g, ""));
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
      return { bytes, mediaType: m[1].toLowerCase() };
    }
    return { bytes: new TextEncoder().encode(decodeURIComponent(m[3])), mediaType: m[1].toLowerCase() };
  } catch {
    return null;
  }
}

/**
 * A random version-4 UUID. `crypto.randomUUID` exists only in secure
 * contexts, and the site may also be served over plain HTTP on a local
 * network; random bytes are available everywhere.
 */
export function randomUuid(): string {
  if (typeof crypto.randomUUID === "function") return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/** The modification time as the package metadata wants it: UTC, whole seconds. */
export function modifiedStamp(date: Date): string {
  return date.toISOString().replace(/\.\d{3}Z$/, "Z");
}

export async function createEpubExport(html: string, title: string, fileName: string, options: EpubWriterOptions = {}): Promise<ExportResult> {
  const { default: JSZip } = await import("jszip");
  const pacer = createPacer(options.signal);
  const escapedTitle = escapeXml(title);
  const uuid = options.uuid ?? randomUuid;

  // Pictures: "data:" addresses are unpacked, others fetched when a loader
  // is given; each distinct picture of a supported type is stored once.
  const images = new Map<string, PackagedImage>();
  const files: { path: string; bytes: Uint8Array; mediaType: string; id: string }[] = [];
  for (const { src, storagePath } of imageSources(html)) {
    if (images.has(src)) continue;
    await pacer.step();
    let picture = src.startsWith("data:") ? decodeDataAddress(src) : null;
    if (!picture && !src.startsWith("data:") && options.loadImage) {
      try {
        picture = await options.loadImage(src, storagePath);
      } catch {
        picture = null;
      }
    }
    const extension = picture ? IMAGE_TYPES[picture.mediaType] : undefined;
    if (!picture || !extension) continue;
    const id = `image-${files.length + 1}`;
    const href = `images/${id}.${extension}`;
    files.push({ path: `OEBPS/${href}`, bytes: picture.bytes, mediaType: picture.mediaType, id });
    images.set(src, { href });
  }
  options.onProgress?.(0.3);
  await pacer.step();

  const body = htmlToXhtml(html, { images });
  options.onProgress?.(0.6);
  await pacer.step();

  const container = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">',
    "  <rootfiles>",
    '    <rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>',
    "  </rootfiles>",
    "</container>",
  ].join("\n");

  const opf = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<package version="3.0" xmlns="http://www.idpf.org/2007/opf" unique-identifier="bookid">',
    '  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">',
    `    <dc:identifier id="bookid">urn:uuid:${uuid()}</dc:identifier>`,
    `    <dc:title>${escapedTitle}</dc:title>`,
    "    <dc:language>en</dc:language>",
    `    <meta property="dcterms:modified">${modifiedStamp(options.now ?? new Date())}</meta>`,
    "  </metadata>",
    "  <manifest>",
    '    <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>',
    '    <item id="chapter" href="chapter.xhtml" media-type="application/xhtml+xml"/>',
    ...files.map((file) => `    <item id="${file.id}" href="${file.path.slice("OEBPS/".length)}" media-type="${file.mediaType}"/>`),
    "  </manifest>",
    "  <spine>",
    '    <itemref idref="chapter"/>',
    "  </spine>",
    "</package>",
  ].join("\n");

  const nav = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    "<!DOCTYPE html>",
    '<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" lang="en" xml:lang="en">',
    "<head>",
    '  <meta charset="UTF-8"/>',
    "  <title>Navigation</title>",
    "</head>",
    "<body>",
    '  <nav epub:type="toc">',
    "    <ol>",
    `      <li><a href="chapter.xhtml">${escapedTitle}</a></li>`,
    "    </ol>",
    "  </nav>",
    "</body>",
    "</html>",
  ].join("\n");

  const chapter = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    "<!DOCTYPE html>",
    '<html xmlns="http://www.w3.org/1999/xhtml" lang="en" xml:lang="en">',
    "<head>",
    '  <meta charset="UTF-8"/>',
    `  <title>${escapedTitle}</title>`,
    "  <style>",
    CHAPTER_STYLE,
    "  </style>",
    "</head>",
    `<body>${body}</body>`,
    "</html>",
  ].join("\n");

  const zip = new JSZip();
  const stored = { compression: "STORE" as const, createFolders: false };
  zip.file("mimetype", "application/epub+zip", stored);
  zip.file("META-INF/container.xml", container, stored);
  zip.file("OEBPS/content.opf", opf, stored);
  zip.file("OEBPS/nav.xhtml", nav, stored);
  zip.file("OEBPS/chapter.xhtml", chapter, stored);
  for (const file of files) zip.file(file.path, file.bytes, stored);
  await pacer.step();
  const bytes = await zip.generateAsync({ type: "uint8array", compression: "STORE" });
  options.onProgress?.(1);
  return { blob: new Blob([bytes as BlobPart], { type: EPUB_CONTENT_TYPE }), contentType: EPUB_CONTENT_TYPE, fileName };
}
