"use client";

import { getDocsArticle } from "@/content/docs";
import { DocsArticlePage } from "./DocsArticlePage";

/** The documentation's front page is the introduction article. */
export function DocsIndexPage() {
  const introduction = getDocsArticle("introduction");
  return introduction ? <DocsArticlePage article={introduction} /> : null;
}
