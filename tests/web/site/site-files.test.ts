// The robots file, the three site maps and the web manifest, built from the
// real articles and posts.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { blogPosts } from "../../../content/blog";
import { docsArticles } from "../../../content/docs";
import { SITE_ORIGIN } from "../../../web/site/site-config";
import { blogSitemapEntries, imageSitemapXml, robotsText, sitemapEntries, sitemapXml, webManifest } from "../../../web/site/site-files";

const BUILD = "2026-12-17T18:00:00.000Z";

describe("site maps", () => {
  it("lists every page once, in the documented order, with its frequency and priority", () => {
    const entries = sitemapEntries(docsArticles, blogPosts, BUILD);
    assert.equal(entries.length, 1 + 43 + 2 + 2 + 2 + 8 + 24 * 44);
    assert.equal(new Set(entries.map((entry) => entry.loc)).size, entries.length);
    assert.deepEqual(entries[0], { loc: SITE_ORIGIN, lastmod: BUILD, changefreq: "weekly", priority: 1 });
    assert.deepEqual(entries[1], { loc: `${SITE_ORIGIN}/es`, lastmod: BUILD, changefreq: "weekly", priority: 0.9 });
    assert.ok(entries.some((entry) => entry.loc === `${SITE_ORIGIN}/fr/docs/arcs` && entry.priority === 0.6));
    assert.ok(!entries.some((entry) => /\/[a-z]{2,3}\/blog/.test(entry.loc)), "no language blog pages");
    const xml = sitemapXml(entries);
    assert.equal(xml.match(/<url>/g)?.length, 1114);
    assert.ok(xml.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">'));
  });

  it("dates blog posts by their publication, the blog index by the build", () => {
    const entries = blogSitemapEntries(blogPosts, BUILD);
    assert.equal(entries.length, 9);
    assert.deepEqual(entries[0], { loc: `${SITE_ORIGIN}/blog`, lastmod: BUILD, changefreq: "weekly", priority: 0.8 });
    assert.deepEqual(
      entries.slice(1).map((entry) => entry.lastmod),
      blogPosts.map((post) => post.publishDate),
    );
  });

  it("shows seven images on each of the 44 landing pages, the blank escaped", () => {
    const xml = imageSitemapXml();
    assert.equal(xml.match(/<url>/g)?.length, 44);
    assert.equal(xml.match(/<image:image>/g)?.length, 308);
    assert.ok(xml.includes(`<image:loc>${SITE_ORIGIN}/characters%20dash.png</image:loc>`));
    assert.ok(xml.includes('xmlns:image="http://www.google.com/schemas/sitemap-image/1.1"'));
  });
});

describe("robots and manifest", () => {
  it("robots: three groups, then the three site maps and nothing for language blogs", () => {
    const lines = robotsText().trimEnd().split("\n");
    assert.deepEqual(lines.slice(0, 5), ["User-Agent: *", "Allow: /", "Disallow: /dashboard/", "Disallow: /api/", "Disallow: /admin/"]);
    assert.deepEqual(
      lines.filter((line) => line.startsWith("Sitemap: ")),
      ["sitemap.xml", "blog-sitemap.xml", "image-sitemap.xml"].map((file) => `Sitemap: ${SITE_ORIGIN}/${file}`),
    );
  });

  it("manifest: maskable icons first, then the same icons for any purpose", () => {
    const manifest = webManifest() as { icons: { src: string; purpose: string }[]; display_override: string[] };
    assert.deepEqual(
      manifest.icons.map((icon) => `${icon.src} ${icon.purpose}`),
      ["/icon-192.png maskable", "/icon-512.png maskable", "/icon-192.png any", "/icon-512.png any"],
    );
    assert.deepEqual(manifest.display_override, ["window-controls-overlay", "standalone", "browser"]);
    assert.equal((manifest as Record<string, unknown>).theme_color, "#10B981");
  });
});
