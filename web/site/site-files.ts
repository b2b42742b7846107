import type { BlogPost } from "@/content/blog";
import type { DocsArticle } from "@/content/docs";
import { TWIN_LOCALES } from "./routes";
import { PRODUCT_NAME, siteUrl } from "./site-config";

/**
 * The machine-readable files at the top of the site, built once when the
 * site is exported: robots.txt, the three site maps and the web manifest.
 * Every address they list is a page of the export; the blog has no language
 * pages, so no language blog address appears anywhere.
 */

export interface SitemapEntry {
  loc: string;
  lastmod: string;
  changefreq: "weekly" | "monthly";
  priority: number;
}

export function robotsText(): string {
  return [
    "User-Agent: *",
    "Allow: /",
    "Disallow: /dashboard/",
    "Disallow: /api/",
    "Disallow: /admin/",
    "",
    "User-Agent: Googlebot-Image",
    "Allow: /",
    "",
    "User-Agent: Bingbot",
    "Allow: /",
    "",
    `Sitemap: ${siteUrl("/sitemap.xml")}`,
    `Sitemap: ${siteUrl("/blog-sitemap.xml")}`,
    `Sitemap: ${siteUrl("/image-sitemap.xml")}`,
    "",
  ].join("\n");
}

export function sitemapEntries(articles: readonly DocsArticle[], posts: readonly BlogPost[], buildTime: string): SitemapEntry[] {
  const entry = (path: string, changefreq: SitemapEntry["changefreq"], priority: number): SitemapEntry => ({
    loc: siteUrl(path),
    lastmod: buildTime,
    changefreq,
    priority,
  });
  return [
    entry("/", "weekly", 1),
    ...TWIN_LOCALES.map((code) => entry(`/${code}`, "weekly", 0.9)),
    entry("/docs", "weekly", 0.8),
    entry("/blog", "weekly", 0.8),
    entry("/login", "monthly", 0.7),
    entry("/download", "monthly", 0.7),
    entry("/privacy", "monthly", 0.5),
    entry("/terms", "monthly", 0.5),
    ...posts.map((post) => entry(`/blog/${post.slug}`, "monthly", 0.7)),
    ...articles.flatMap((article) => [
      entry(`/docs/${article.slug}`, "monthly", 0.6),
      ...TWIN_LOCALES.map((code) => entry(`/${code}/docs/${article.slug}`, "monthly", 0.6)),
    ]),
  ];
}

export function blogSitemapEntries(posts: readonly BlogPost[], buildTime: string): SitemapEntry[] {
  return [
    { loc: siteUrl("/blog"), lastmod: buildTime, changefreq: "weekly", priority: 0.8 },
    ...posts.map((post): SitemapEntry => ({ loc: siteUrl(`/blog/${post.slug}`), lastmod: post.publishDate, changefreq: "monthly", priority: 0.7 })),
  ];
}

function escapeXml(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;").replace(/'/g, "&apos;");
}

export function sitemapXml(entries: readonly SitemapEntry[]): string {
  const urls = entries.map(
    (entry) =>
      `<url>\n<loc>${escapeXml(entry.loc)}</loc>\n<lastmod>${escapeXml(entry.lastmod)}</lastmod>\n<changefreq>${entry.changefreq}</changefreq>\n<priority>${entry.priority}</priority>\n</url>`,
  );
  return `<?xml version="1.0" encoding="UTF-8"?>\n<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">\n${urls.join("\n")}\n</urlset>\n`;
}

export const SITEMAP_IMAGES: readonly { path: string; title: string; caption: string }[] = [
  { path: "/tovik.png", title: "Tovik Logo", caption: "Tovik novel planning and worldbuilding platform logo" },
  { path: "/dashboard.png", title: "Tovik Dashboard", caption: "Complete novel workspace overview with all tools integrated" },
  { path: "/manuscript.png", title: "Manuscript Editor", caption: "Rich text editor with @mentions for linking characters, locations, and lore" },
  { path: "/characters dash.png", title: "Character Profiles", caption: "Deep character management with portraits, backstory, and relationships" },
  { path: "/locations.png", title: "Locations Manager", caption: "World building location management with maps and details" },
  { path: "/ideas-dash.png", title: "Ideas Board", caption: "Quick idea capture and organization for creative inspiration" },
  { path: "/export.png", title: "Export Engine", caption: "Multi-format export supporting PDF, Word, ePub, and Markdown" },
];

export function imageSitemapXml(): string {
  const pages = ["/", ...TWIN_LOCALES.map((code) => `/${code}`)];
  const images = SITEMAP_IMAGES.map(
    (image) =>
      `<image:image>\n<image:loc>${escapeXml(siteUrl(encodeURI(image.path)))}</image:loc>\n<image:title>${escapeXml(image.title)}</image:title>\n<image:caption>${escapeXml(image.caption)}</image:caption>\n</image:image>`,
  ).join("\n");
  const urls = pages.map((page) => `<url>\n<loc>${escapeXml(siteUrl(page))}</loc>\n${images}\n</url>`);
  return `<?xml version="1.0" encoding="UTF-8"?>\n<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9" xmlns:image="http://www.google.com/schemas/sitemap-image/1.1">\n${urls.join("\n")}\n</urlset>\n`;
}

export function webManifest(): Record<string, unknown> {
  const icon = (size: number, purpose: string) => ({ src: `/icon-${size}.png`, sizes: `${size}x${size}`, type: "image/png", purpose });
  return {
    name: `${PRODUCT_NAME} Workspace`,
    short_name: PRODUCT_NAME,
    description: "The ultimate canvas for your creativity",
    start_url: "/",
    display: "standalone",
    display_override: ["window-controls-overlay", "standalone", "browser"],
    background_color: "#09090b",
    theme_color: "#10B981",
    icons: [icon(192, "maskable"), icon(512, "maskable"), icon(192, "any"), icon(512, "any")],
  };
}
