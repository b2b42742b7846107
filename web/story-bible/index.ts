// The story bible: the characters and items pages and the lore attach
// picker that characters, locations and items share.
export { CharactersPage } from "./characters/CharactersPage";
export { ItemsPage } from "./items/ItemsPage";
export { LoreAttachPicker, type LoreAttachPickerProps } from "./lore-picker";
