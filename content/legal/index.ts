import type { ContentLanguage } from "../language";
import { dataUsageTexts } from "./data-usage";
import type { DataUsageText } from "./types";

export { privacyPolicy } from "./privacy";
export { termsOfService } from "./terms";
export { dataUsageTexts };
export { inlineSpans } from "./types";
export type { DataUsageIcon, DataUsagePoint, DataUsageText, InlineSpan, LegalBlock, LegalDocument, LegalSection } from "./types";

/** The data-usage text for an interface language: Spanish for "es", English for every other language. */
export function dataUsageFor(language: string): DataUsageText {
  const chosen: ContentLanguage = language === "es" ? "es" : "en";
  return dataUsageTexts[chosen];
}
