// The story bible: the encyclopedia and the research dossiers, with the
// rules of each kept as data next to its page.
export { EncyclopediaPage } from "./encyclopedia/EncyclopediaPage";
export { ResearchPage } from "./research/ResearchPage";
export * as encyclopedia from "./encyclopedia/encyclopedia-model";
export * as research from "./research/research-model";
