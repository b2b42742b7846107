import type { TranslationMap } from "../translate";

// French texts arrive with the translation round; the few below are the
// first ones in, and every key missing here shows its English text.
export const fr: TranslationMap = {
  "app.name": "Tovik",
  "common.cancel": "Annuler",
  "common.close": "Fermer",
  "common.save": "Enregistrer",
  "common.search": "Rechercher...",
  "header.login": "Se connecter",
  "header.getStarted": "Commencer",
  "landing.hero.cta": "Ouvrir le studio",
  "sidebar.project.fallback_title": "Tovik",
};
