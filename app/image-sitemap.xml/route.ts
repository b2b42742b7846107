import { imageSitemapXml } from "@/web/site";

export const dynamic = "force-static";

export function GET() {
  return new Response(imageSitemapXml(), { headers: { "Content-Type": "application/xml; charset=utf-8" } });
}
