import type { DocsArticle } from "@/content/docs";
import { docsArticleTexts } from "../metadata";
import { PRODUCT_NAME, siteUrl } from "../site-config";

/** The structured data of an article page: a TechArticle whose page is the address it is shown at. */
export function techArticleData(article: DocsArticle, code: string): Record<string, unknown> {
  const { title } = docsArticleTexts(article, code);
  const description =
    code === "en"
      ? `Explore the Tovik documentation: ${title}`
      : code === "es"
        ? `Explora la documentación de Tovik sobre ${title}`
        : `Explore the Tovik documentation for ${title}`;
  const path = code === "en" ? `/docs/${article.slug}` : `/${code}/docs/${article.slug}`;
  return {
    "@context": "https://schema.org",
    "@type": "TechArticle",
    headline: title,
    description,
    ...(code === "en" ? {} : { inLanguage: code }),
    mainEntityOfPage: siteUrl(path),
    publisher: { "@type": "Organization", name: PRODUCT_NAME, logo: { "@type": "ImageObject", url: siteUrl("/tovik.png") } },
  };
}
