// Walks the exported site (out/) and checks its file model: which routes and
// language twins exist, that every document and payload carries the build's
// id, the head metadata of each kind of page, and that the site maps, the
// canonical addresses and the language alternates name only exported pages.
// Needs a current export (`tools/export-web.sh`, which `make test` runs
// before this suite).
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { before, describe, it } from "node:test";
import { blogPosts } from "../../../content/blog";
import { docsArticles } from "../../../content/docs";
import { LOCALES } from "../../../i18n/locales";
import { SITE_ORIGIN } from "../../../web/site/site-config";

const OUT = path.resolve(import.meta.dirname, "../../../out");
const TWINS = LOCALES.map((locale) => locale.code).filter((code) => code !== "en");
const SLUGS = docsArticles.map((article) => article.slug);

let files: string[] = [];
let buildId = "";

function walk(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name);
    return statSync(full).isDirectory() ? walk(full) : [`/${path.relative(OUT, full).split(path.sep).join("/")}`];
  });
}

function read(file: string): string {
  return readFileSync(path.join(OUT, file), "utf8");
}

/** The exported file an absolute site address is served from, or null. */
function fileFor(address: string): string | null {
  if (!address.startsWith(SITE_ORIGIN)) return null;
  const route = decodeURI(address.slice(SITE_ORIGIN.length)) || "/";
  if (route === "/") return "/index.html";
  for (const candidate of [route, `${route}.html`]) if (files.includes(candidate)) return candidate;
  return null;
}

interface Head {
  title: string;
  canonical: string | undefined;
  alternates: Record<string, string>;
  meta: Record<string, string>;
  jsonLd: Record<string, unknown>[];
}

function headOf(file: string): Head {
  const html = read(file);
  const head = html.slice(0, html.indexOf("</head>"));
  const attr = (tag: string, name: string) => new RegExp(`\\b${name}="([^"]*)"`, "i").exec(tag)?.[1];
  const unescape = (text: string) => text.replace(/&amp;/g, "&").replace(/&quot;/g, '"').replace(/&#x27;/g, "'").replace(/&lt;/g, "<").replace(/&gt;/g, ">");
  const links = head.match(/<link [^>]*>/g) ?? [];
  const alternates: Record<string, string> = {};
  for (const link of links.filter((tag) => attr(tag, "rel") === "alternate" && attr(tag, "hreflang"))) alternates[attr(link, "hreflang")!] = unescape(attr(link, "href")!);
  const meta: Record<string, string> = {};
  for (const tag of head.match(/<meta [^>]*>/g) ?? []) {
    const key = attr(tag, "property") ?? attr(tag, "name");
    if (key && !(key in meta)) meta[key] = unescape(attr(tag, "content") ?? "");
  }
  const canonicalTag = links.find((tag) => attr(tag, "rel") === "canonical");
  const jsonLd = [...html.matchAll(/<script type="application\/ld\+json">(.*?)<\/script>/gs)].map((match) => JSON.parse(match[1]) as Record<string, unknown>);
  return {
    title: unescape(/<title>([^<]*)<\/title>/.exec(head)?.[1] ?? ""),
    canonical: canonicalTag ? unescape(attr(canonicalTag, "href")!) : undefined,
    alternates,
    meta,
    jsonLd,
  };
}

before(() => {
  assert.ok(existsSync(path.join(OUT, "index.html")), "no export in out/: run tools/export-web.sh first");
  files = walk(OUT);
  const ids = readdirSync(path.join(OUT, "_next/static")).filter((name) => name !== "chunks" && name !== "media");
  assert.equal(ids.length, 1, `one build manifest folder, found ${ids.join(", ")}`);
  buildId = ids[0];
});

describe("exported routes", () => {
  it("holds every public route with its payload and segment folder", () => {
    const routes = [
      "download",
      "privacy",
      "terms",
      "data-usage",
      "docs",
      ...SLUGS.map((slug) => `docs/${slug}`),
      "blog",
      ...blogPosts.map((post) => `blog/${post.slug}`),
      "login",
      "onboarding",
      "dashboard",
    ];
    for (const route of routes) {
      for (const file of [`/${route}.html`, `/${route}.txt`, `/${route}/__next._full.txt`, `/${route}/__next._head.txt`, `/${route}/__next._index.txt`, `/${route}/__next._tree.txt`]) {
        assert.ok(files.includes(file), file);
      }
    }
    for (const file of ["/index.html", "/index.txt", "/__next._tree.txt", "/404.html", "/_not-found.html", "/robots.txt", "/sitemap.xml", "/blog-sitemap.xml", "/image-sitemap.xml", "/manifest.webmanifest"]) {
      assert.ok(files.includes(file), file);
    }
    assert.equal(files.filter((file) => /^\/dashboard\/[^/]+\.html$/.test(file)).length, 19, "19 dashboard modules");
  });

  it("holds each language's landing and documentation, Spanish legal pages, and nothing else per language", () => {
    const counts = new Map<string, number>();
    for (const code of TWINS) {
      const documents = files.filter((file) => file === `/${code}.html` || (file.startsWith(`/${code}/`) && file.endsWith(".html"))).sort();
      const expected = [`/${code}.html`, `/${code}/docs.html`, ...SLUGS.map((slug) => `/${code}/docs/${slug}.html`)];
      if (code === "es") expected.push("/es/privacy.html", "/es/terms.html");
      assert.deepEqual(documents, expected.sort(), code);
      for (const document of documents) {
        const route = document.slice(0, -".html".length);
        assert.ok(files.includes(`${route}.txt`) && files.includes(`${route}/__next._tree.txt`), `${route} payloads`);
      }
      counts.set(code, files.filter((file) => file === `/${code}.html` || file === `/${code}.txt` || file.startsWith(`/${code}/`)).length);
    }
    // Every language but Spanish has the same files; Spanish adds the two legal routes' files.
    const french = counts.get("fr")!;
    assert.deepEqual([...new Set(TWINS.filter((code) => code !== "es").map((code) => counts.get(code)))], [french]);
    const legal = files.filter((file) => /^\/es\/(privacy|terms)(\.html|\.txt|\/)/.test(file)).length;
    assert.equal(counts.get("es"), french + legal);
    assert.ok(legal >= 2 * 6, `the Spanish legal routes have their payloads (${legal} files)`);
    assert.ok(!files.some((file) => /^\/[a-z]{2,3}\/(blog|download|data-usage)/.test(file)), "no language blog, download or data-usage pages");
    assert.ok(!files.includes("/fr/privacy.html"));
  });

  it("stamps one build id into every document and every payload", () => {
    assert.equal(buildId.length, 21);
    const documents = files.filter((file) => file.endsWith(".html"));
    const payloads = files.filter((file) => file.endsWith(".txt") && file !== "/robots.txt" && !file.startsWith("/_next/"));
    assert.ok(documents.length > 1100 && payloads.length > 5000, `${documents.length} documents, ${payloads.length} payloads`);
    // The documents' leading comment writes the id's hyphens as underscores
    // (a build id is drawn from letters, digits, "_" and "-").
    const commentId = buildId.replaceAll("-", "_");
    for (const file of documents) assert.ok(read(file).startsWith(`<!DOCTYPE html><!--${commentId}--><html lang="en"`), file);
    for (const file of payloads) assert.ok(read(file).includes(buildId), file);
    assert.doesNotMatch(read("/ar.html").match(/<html[^>]*>/)![0], /\bdir=/);
  });
});

describe("head metadata", () => {
  const DEFAULT_TITLE = "Tovik - Novel & Comic Planning Platform for Writers";
  const cases: { file: string; title: string; canonical: string; alternates: number; extra?: Record<string, string> }[] = [
    { file: "/index.html", title: DEFAULT_TITLE, canonical: SITE_ORIGIN, alternates: 44, extra: { "og:image": `${SITE_ORIGIN}/og-image.png` } },
    { file: "/download.html", title: DEFAULT_TITLE, canonical: `${SITE_ORIGIN}/download`, alternates: 0 },
    { file: "/data-usage.html", title: DEFAULT_TITLE, canonical: `${SITE_ORIGIN}/data-usage`, alternates: 0 },
    { file: "/privacy.html", title: DEFAULT_TITLE, canonical: `${SITE_ORIGIN}/privacy`, alternates: 2 },
    { file: "/es/terms.html", title: "Términos de Servicio | Tovik", canonical: `${SITE_ORIGIN}/es/terms`, alternates: 2 },
    { file: "/404.html", title: DEFAULT_TITLE, canonical: `${SITE_ORIGIN}/404`, alternates: 0, extra: { robots: "noindex" } },
    { file: "/fr.html", title: "Tovik - Plateforme de planification de romans et de BD | Tovik", canonical: `${SITE_ORIGIN}/fr`, alternates: 44, extra: { "og:locale": "fr_FR", robots: "index, follow" } },
    { file: "/ja.html", title: "Tovik - Novel & Comic Planning Platform in 日本語 | Tovik", canonical: `${SITE_ORIGIN}/ja`, alternates: 44 },
    { file: "/docs.html", title: "Documentation | Tovik", canonical: `${SITE_ORIGIN}/docs`, alternates: 44, extra: { "og:title": "Tovik Documentation" } },
    { file: "/es/docs.html", title: "Documentación | Tovik", canonical: `${SITE_ORIGIN}/es/docs`, alternates: 44, extra: { "og:title": "Documentación - Tovik" } },
    { file: "/de/docs.html", title: "Documentation | Tovik", canonical: `${SITE_ORIGIN}/docs`, alternates: 44, extra: { "og:url": `${SITE_ORIGIN}/de/docs` } },
    { file: "/docs/arcs.html", title: "Narrative Arcs | Tovik", canonical: `${SITE_ORIGIN}/docs/arcs`, alternates: 44, extra: { "og:type": "article" } },
    { file: "/fr/docs/arcs.html", title: "Narrative Arcs - Tovik Docs | Tovik", canonical: `${SITE_ORIGIN}/docs/arcs`, alternates: 44, extra: { "og:url": `${SITE_ORIGIN}/fr/docs/arcs` } },
    { file: "/es/docs/arcs.html", title: "Arcos Narrativos - Tovik Docs | Tovik", canonical: `${SITE_ORIGIN}/es/docs/arcs`, alternates: 44 },
    { file: "/blog.html", title: "Tovik Blog - Writing Guides, Tutorials & Worldbuilding Tips | Tovik", canonical: `${SITE_ORIGIN}/blog`, alternates: 0 },
    {
      file: "/blog/how-to-write-realistic-dialogue.html",
      title: "How to Write Realistic Dialogue: 12 Techniques for Natural-Sounding Conversations | Tovik Blog | Tovik",
      canonical: `${SITE_ORIGIN}/blog/how-to-write-realistic-dialogue`,
      alternates: 1,
      extra: { "og:type": "article", "article:published_time": "2026-03-26", "og:image": `${SITE_ORIGIN}/blog/dialogue-writing-techniques.jpg` },
    },
  ];

  it("gives each kind of page its title, canonical address, alternates and cards", () => {
    for (const c of cases) {
      const head = headOf(c.file);
      assert.equal(head.title, c.title, c.file);
      assert.equal(head.canonical, c.canonical, `${c.file} canonical`);
      assert.equal(Object.keys(head.alternates).length, c.alternates, `${c.file} alternates`);
      for (const [key, value] of Object.entries(c.extra ?? {})) assert.equal(head.meta[key], value, `${c.file} ${key}`);
      assert.equal(head.meta.author, "Tovik Team", c.file);
      const software = head.jsonLd.filter((block) => block["@type"] === "SoftwareApplication");
      assert.equal(software.length, 1, `${c.file} carries the product block once`);
      assert.ok(!JSON.stringify(head.jsonLd).includes("aggregateRating"), c.file);
    }
    const article = headOf("/fr/docs/arcs.html").jsonLd.find((block) => block["@type"] === "TechArticle");
    assert.deepEqual([article?.headline, article?.inLanguage, article?.mainEntityOfPage], ["Narrative Arcs", "fr", `${SITE_ORIGIN}/fr/docs/arcs`]);
  });

  it("names only exported pages as canonical addresses and alternates", () => {
    const documents = files.filter((file) => file.endsWith(".html") && !file.startsWith("/dashboard") && file !== "/404.html" && file !== "/_not-found.html");
    const missing = new Set<string>();
    for (const file of documents) {
      const head = headOf(file);
      for (const address of [head.canonical, ...Object.values(head.alternates)]) {
        if (address && !fileFor(address)) missing.add(`${file}: ${address}`);
      }
    }
    assert.deepEqual([...missing].slice(0, 10), []);
  });
});

describe("site maps", () => {
  it("list as many entries as the model says, each an exported file", () => {
    const locs = (file: string) => [...read(file).matchAll(/<loc>([^<]*)<\/loc>/g)].map((match) => match[1].replace(/&amp;/g, "&"));
    const site = locs("/sitemap.xml");
    assert.equal(site.length, 1114);
    assert.equal(locs("/blog-sitemap.xml").length, 9);
    const images = read("/image-sitemap.xml");
    assert.equal(images.match(/<url>/g)?.length, 44);
    assert.equal(images.match(/<image:image>/g)?.length, 308);
    const unmapped = [...site, ...locs("/blog-sitemap.xml")].filter((address) => !fileFor(address));
    assert.deepEqual(unmapped, []);
    for (const image of new Set([...images.matchAll(/<image:loc>([^<]*)<\/image:loc>/g)].map((match) => match[1]))) {
      assert.ok(fileFor(image), image);
    }
    const manifest = JSON.parse(read("/manifest.webmanifest")) as { icons: { src: string }[] };
    for (const icon of manifest.icons) assert.ok(files.includes(icon.src), icon.src);
  });
});
