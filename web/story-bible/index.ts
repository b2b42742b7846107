// The story bible: characters and items with the lore attach picker they
// share, the encyclopedia and the research dossiers, with the rules of each
// kept as data next to its page.
export { CharactersPage } from "./characters/CharactersPage";
export { ItemsPage } from "./items/ItemsPage";
export { LorePage } from "./lore/LorePage";
export { LocationsPage } from "./locations/LocationsPage";
export { LoreAttachPicker, type LoreAttachPickerProps } from "./lore-picker";
export { EncyclopediaPage } from "./encyclopedia/EncyclopediaPage";
export { ResearchPage } from "./research/ResearchPage";
export * as encyclopedia from "./encyclopedia/encyclopedia-model";
export * as research from "./research/research-model";
export { BiblePage, useBibleMentionItems } from "./shared/BibleRichText";
