import { blogPosts } from "@/content/blog";
import { blogSitemapEntries, sitemapXml } from "@/web/site";

export const dynamic = "force-static";

export function GET() {
  const xml = sitemapXml(blogSitemapEntries(blogPosts, new Date().toISOString()));
  return new Response(xml, { headers: { "Content-Type": "application/xml; charset=utf-8" } });
}
