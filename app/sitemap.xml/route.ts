import { blogPosts } from "@/content/blog";
import { docsArticles } from "@/content/docs";
import { sitemapEntries, sitemapXml } from "@/web/site";

// Written once, when the site is exported; the time stamps are the build's.
export const dynamic = "force-static";

export function GET() {
  const xml = sitemapXml(sitemapEntries(docsArticles, blogPosts, new Date().toISOString()));
  return new Response(xml, { headers: { "Content-Type": "application/xml; charset=utf-8" } });
}
