"use client";

import type { DocsArticle } from "@/content/docs";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { ArticleBody } from "../ArticleBody";

/** One article, in the interface language when it has a text in it, else in English. */
export function DocsArticlePage({ article }: { article: DocsArticle }) {
  const { language } = useLanguage();
  return <ArticleBody markdown={language === "es" ? article.content.es : article.content.en} />;
}
