import type { LocalizedText } from "../language";
import { docsBodiesEn } from "./articles-en";
import { docsBodiesEs } from "./articles-es";

/**
 * The documentation: 24 short articles in a fixed order, which is also the
 * order of the documentation navigation. Bodies are Markdown restricted to
 * headings, lists, bold, emphasis and (in one article) inline code, so that
 * the article page can render them with the Markdown renderer's defaults.
 */
export interface DocsArticle {
  /** Lower-case words joined by "-"; the path segment after /docs/. */
  slug: string;
  /** The article's label in the documentation navigation. */
  title: LocalizedText;
  /** The article body in Markdown; it opens with a line break and its own level-one heading. */
  content: LocalizedText;
}

/** Slugs and navigation titles, in navigation order. */
const ARTICLES = [
  ["introduction", "Introduction", "Introducción"],
  ["dashboard", "Workspace Dashboard", "Panel de Control"],
  ["manuscript-editor", "Manuscript Editor", "Editor de Manuscritos"],
  ["ideas", "Idea Board", "Tablero de Ideas"],
  ["characters", "Characters Database", "Base de Datos de Personajes"],
  ["locations", "Locations Planner", "Planificador de Ubicaciones"],
  ["items", "Items & Relics", "Objetos y Reliquias"],
  ["lore-database", "Lore Database", "Base de Datos de Lore"],
  ["arcs", "Narrative Arcs", "Arcos Narrativos"],
  ["timelines", "Chronological Timelines", "Líneas de Tiempo"],
  ["calendar", "Custom Calendars", "Calendarios Personalizados"],
  ["relationships", "Relationship Graphs", "Gráficos de Relación"],
  ["interactive-map", "Interactive Maps", "Mapas Interactivos"],
  ["encyclopedia", "Integrated Encyclopedia", "Enciclopedia Integrada"],
  ["research", "Research Library", "Biblioteca de Investigación"],
  ["color-schemes", "Comic Color Schemes", "Esquemas de Color"],
  ["drawing-organizer", "Drawing Organizer", "Organizador de Dibujos"],
  ["strip-templates", "Strip Panel Templates", "Plantillas de Tiras"],
  ["projects", "Multi-Project Hub", "Centro Multiproyecto"],
  ["files", "Asset Library", "Biblioteca de Archivos"],
  ["collaborators", "Real-Time Collaborators", "Colaboradores"],
  ["export", "Multi-Format Export", "Exportación Multi-Formato"],
  ["settings", "Workspace Settings", "Ajustes de Workspace"],
  ["syncing", "Cloud Syncing", "Sincronización en la Nube"],
] as const;

export type DocsSlug = (typeof ARTICLES)[number][0];

export const docsArticles: readonly DocsArticle[] = ARTICLES.map(([slug, en, es]) => ({
  slug,
  title: { en, es },
  content: { en: docsBodiesEn[slug], es: docsBodiesEs[slug] },
}));

/** The article whose slug equals the given path segment exactly, or null. */
export function getDocsArticle(slug: string): DocsArticle | null {
  return docsArticles.find((article) => article.slug === slug) ?? null;
}
