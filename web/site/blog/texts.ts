/** The blog pages' own texts: Spanish for the interface language "es", English for every other. */
const ENGLISH = {
  title: "Tovik Blog",
  subtitle: "Guides, tutorials, and insights for writers and worldbuilders.",
  search: "Search articles...",
  allTags: "All tags",
  clear: "Clear",
  noneCount: "No articles found.",
  showing: (a: number, b: number, n: number) => `Showing ${a}-${b} of ${n} articles`,
  readMore: "Read more",
  emptyTitle: "No articles found",
  emptyHint: "Try adjusting your search or filters to find what you're looking for.",
  clearFilters: "Clear filters",
  back: "Back to Blog",
  searchChip: (text: string) => `Search: "${text}"`,
  tagChip: (tag: string) => `Tag: ${tag}`,
  previous: "Previous page",
  next: "Next page",
};

export type BlogTexts = typeof ENGLISH;

const SPANISH: BlogTexts = {
  title: "Blog de Tovik",
  subtitle: "Guías, tutoriales e insights para escritores y creadores de mundos.",
  search: "Buscar artículos...",
  allTags: "Todas las etiquetas",
  clear: "Limpiar",
  noneCount: "No se encontraron artículos.",
  showing: (a, b, n) => `Mostrando ${a}-${b} de ${n} artículos`,
  readMore: "Leer más",
  emptyTitle: "No se encontraron artículos",
  emptyHint: "Intenta ajustar tu búsqueda o filtros para encontrar lo que buscas.",
  clearFilters: "Limpiar filtros",
  back: "Volver al Blog",
  searchChip: (text) => `Búsqueda: "${text}"`,
  tagChip: (tag) => `Etiqueta: ${tag}`,
  previous: "Página anterior",
  next: "Página siguiente",
};

export function blogTexts(language: string): BlogTexts {
  return language === "es" ? SPANISH : ENGLISH;
}
