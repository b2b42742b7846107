// Spanish post bodies, one module per post.
export { bestWritingSoftware } from "./best-writing-software";
export { characterDevelopment } from "./character-development";
export { storyOpeningHooks } from "./story-opening-hooks";
export { realisticDialogue } from "./realistic-dialogue";
export { novelEditing } from "./novel-editing";
export { plotStructure } from "./plot-structure";
export { worldbuilding } from "./worldbuilding";
export { romance } from "./romance";
