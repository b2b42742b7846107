export { LoreAttachPicker, type LoreAttachPickerProps } from "./LoreAttachPicker";
export { attachedEntries, matchingEntries, toggleAttached, detach, loreEntries } from "./lore-picker-model";
