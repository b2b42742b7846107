import type { TranslationMap } from "../translate";

// Texts for this language arrive with the translation round; until then
// every key shows its English text.
export const th: TranslationMap = {};
