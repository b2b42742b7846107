import { notFound } from "next/navigation";
import { docsArticles, getDocsArticle } from "@/content/docs";
import { docsArticleMetadata, DocsArticlePage, StructuredData, techArticleData, TWIN_LOCALES } from "@/web/site";

export const dynamicParams = false;

export function generateStaticParams() {
  return TWIN_LOCALES.flatMap((locale) => docsArticles.map((article) => ({ locale, slug: article.slug })));
}

type Params = Promise<{ locale: string; slug: string }>;

export async function generateMetadata({ params }: { params: Params }) {
  const { locale, slug } = await params;
  const article = getDocsArticle(slug);
  return article ? docsArticleMetadata(article, locale) : {};
}

export default async function Page({ params }: { params: Params }) {
  const { locale, slug } = await params;
  const article = getDocsArticle(slug);
  if (!article) notFound();
  return (
    <>
      <StructuredData data={techArticleData(article, locale)} />
      <DocsArticlePage article={article} />
    </>
  );
}
