// The labels printed inside exported files. They come in English and
// Spanish only: a Spanish interface gets Spanish labels, every other
// language the English ones. The world-section titles and character field
// labels are always English and do not go through this table.
import { LANGUAGE_STORAGE_KEY } from "@/web/foundation/language/LanguageProvider";

const SPANISH: Readonly<Record<string, string>> = {
  Genre: "Género",
  Chapters: "Capítulos",
  Characters: "Personajes",
  Locations: "Ubicaciones",
  "Lore entries": "Entradas de lore",
  Items: "Objetos",
  Ideas: "Ideas",
  Research: "Investigación",
  "Wiki Entries": "Entradas Wiki",
  "Table of Contents": "Tabla de contenidos",
  Chapter: "Capítulo",
  Synopsis: "Sinopsis",
  "_No content available for this chapter._": "_Sin contenido disponible para este capítulo._",
  "Untitled Project": "Proyecto sin título",
  Manuscript: "Manuscrito",
};

export type ExportTranslator = (english: string) => string;

/** True when the page's path starts with "/es" or the stored interface language is "es". */
export function prefersSpanish(pathname: string, storedLanguage: string | null): boolean {
  return pathname.startsWith("/es") || storedLanguage === "es";
}

function pageWantsSpanish(): boolean {
  if (typeof window === "undefined") return false;
  let stored: string | null = null;
  try {
    stored = window.localStorage.getItem(LANGUAGE_STORAGE_KEY);
  } catch {
    // Without storage only the path decides.
  }
  return prefersSpanish(window.location?.pathname ?? "", stored);
}

/** A translator fixed to one language; labels outside the table come back unchanged. */
export function exportTranslator(spanish: boolean): ExportTranslator {
  return spanish ? (english) => SPANISH[english] ?? english : (english) => english;
}

/** A translator in the page's export language as it is now; an export takes one when it starts. */
export function pageTranslator(): ExportTranslator {
  return exportTranslator(pageWantsSpanish());
}

/** The label in the page's export language, read from the page at each call. */
export function getTranslation(english: string): string {
  return exportTranslator(pageWantsSpanish())(english);
}
