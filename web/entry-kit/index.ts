// Shared blocks of the story-bible and planning pages: the editable draft
// of an entry with its save rhythm, the operation status behind the save
// pill, the entry chosen by the address, the write rule of roles, readers
// and writers of attribute lists, delete questions, image addresses.
export { DraftSaver, type DraftSaverOptions, type Timers } from "./draft-saver";
export { useEntryDraft, type EntryDraft, type EntryDraftOptions } from "./useEntryDraft";
export { useOpStatus, errorMessage, pillState, RECENTLY_SAVED_MS, type OpStatus } from "./useOpStatus";
export { useEntrySelection, addressWithId, type EntrySelection } from "./useEntrySelection";
export { mayWrite } from "./roles";
export { addToCommaList, removeFromCommaList, readJsonObjects } from "./lists";
export { askToConfirm, deleteQuestion } from "./confirm";
export { Confirmation } from "./confirmation";
export { useConfirm, type ConfirmLabels } from "./ConfirmDialog";
export { readJsonList, readIdList, readObjectList, splitCommaList, joinCommaList, readTextAttributes, mergeAttributes, plainText } from "./attribute-codecs";
export { useWindowWidth } from "./useWindowWidth";
export { useImageAddress } from "./useImageAddress";
export { moduleAddress } from "./module-address";
export { useShownSaveState, MIN_SAVING_MS } from "./useShownSaveState";
export { EntryPageLoading } from "./EntryPageLoading";
export { WindowedList, type WindowedListProps } from "./WindowedList";
export { useWorldEntryPage, useWorldEntryEditing, type WorldEntryPageOptions, type WorldEntryEditingOptions } from "./useWorldEntryPage";
export {
  MAP_IMAGE_KEY,
  LEGACY_MAP_IMAGE_KEY,
  MAP_POINTS_KEY,
  type MapPoint,
  type PlacedPoint,
  readMapPoints,
  writeMapPoints,
  pointText,
  pointLocation,
  addMapPoint,
  patchMapPoint,
  removeMapPoint,
  linkMapPoint,
  unlinkMapPoint,
  atlasPointsFor,
  withMapPoints,
  readMapImage,
  writeMapImage,
} from "./map-points";
