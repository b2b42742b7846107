/** The two languages in which the documentation, the blog and the legal texts are written. */
export type ContentLanguage = "en" | "es";

/** One text per content language. */
export type LocalizedText = Record<ContentLanguage, string>;
