import { notFound } from "next/navigation";
import { docsArticles, getDocsArticle } from "@/content/docs";
import { docsArticleMetadata, DocsArticlePage, StructuredData, techArticleData } from "@/web/site";

export const dynamicParams = false;

export function generateStaticParams() {
  return docsArticles.map((article) => ({ slug: article.slug }));
}

export async function generateMetadata({ params }: { params: Promise<{ slug: string }> }) {
  const article = getDocsArticle((await params).slug);
  return article ? docsArticleMetadata(article, "en") : {};
}

export default async function Page({ params }: { params: Promise<{ slug: string }> }) {
  const article = getDocsArticle((await params).slug);
  if (!article) notFound();
  return (
    <>
      <StructuredData data={techArticleData(article, "en")} />
      <DocsArticlePage article={article} />
    </>
  );
}
