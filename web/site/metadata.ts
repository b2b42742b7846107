import type { Metadata } from "next";
import { getLocaleInfo } from "@/i18n/locales";
import type { BlogPost } from "@/content/blog";
import type { DocsArticle } from "@/content/docs";
import { MAKER_HANDLE, PRODUCT_HANDLE, PRODUCT_NAME, siteUrl } from "./site-config";
import { TWIN_LOCALES } from "./routes";

/**
 * Head metadata of each kind of page. Two rules hold throughout: a page's
 * canonical address is its own (or, for a language twin that shows the
 * English text, the English page it copies), and the language alternates name
 * only documents the export holds.
 */

const DEFAULT_TITLE = `${PRODUCT_NAME} - Novel & Comic Planning Platform for Writers`;
const DEFAULT_DESCRIPTION =
  "Tovik is a comprehensive writing platform for novels and comics. Plan scripts, build characters, design worlds, and organize your creative projects.";
const DEFAULT_KEYWORDS = ["novel writing", "comic creation", "story planning", "writing software", "creative writing"];
const OG_TITLE = `${PRODUCT_NAME} - Creative Planning Platform`;
const OG_DESCRIPTION = "The ultimate tool for storytellers.";
const OG_IMAGE = { url: siteUrl("/og-image.png"), width: 1200, height: 630, alt: PRODUCT_NAME };

const INDEX_ROBOTS: Metadata["robots"] = {
  index: true,
  follow: true,
  googleBot: { index: true, follow: true, "max-video-preview": -1, "max-image-preview": "large", "max-snippet": -1 },
};

const SHARED: Metadata = {
  authors: [{ name: "Tovik Team" }],
  creator: PRODUCT_NAME,
  manifest: "/manifest.webmanifest",
  icons: { icon: [{ url: "/favicon.ico", sizes: "64x64" }] },
};

/** Alternates for a page every language has: "en" unprefixed, every other code under its prefix. */
function everyLanguage(base: string): Record<string, string> {
  const languages: Record<string, string> = { en: siteUrl(base) };
  for (const code of TWIN_LOCALES) languages[code] = siteUrl(base === "/" ? `/${code}` : `/${code}${base}`);
  return languages;
}

/**
 * The default metadata, for the landing page, the workspace and account
 * pages, download, legal and data-usage pages and the not-found document;
 * `path` is the page's own address. Only the landing page and the two legal
 * pages with a Spanish twin name language alternates.
 */
export function defaultMetadata(path: string, options: { noindex?: boolean } = {}): Metadata {
  const languages =
    path === "/" ? everyLanguage("/") : path === "/privacy" || path === "/terms" ? { en: siteUrl(path), es: siteUrl(`/es${path}`) } : undefined;
  return {
    ...SHARED,
    title: DEFAULT_TITLE,
    description: DEFAULT_DESCRIPTION,
    keywords: DEFAULT_KEYWORDS,
    alternates: { canonical: siteUrl(path), ...(languages ? { languages } : {}) },
    ...(options.noindex ? { robots: { index: false } } : {}),
    openGraph: {
      title: OG_TITLE,
      description: OG_DESCRIPTION,
      url: siteUrl(path),
      siteName: PRODUCT_NAME,
      locale: "en_US",
      images: [OG_IMAGE],
      type: "website",
    },
    twitter: { card: "summary_large_image", creator: MAKER_HANDLE, title: OG_TITLE, description: OG_DESCRIPTION, images: [OG_IMAGE.url] },
  };
}

/** The Spanish legal twins: the Spanish title over the default metadata, canonical their own address. */
export function spanishLegalMetadata(path: "/privacy" | "/terms", title: string): Metadata {
  const base = defaultMetadata(path);
  return { ...base, title: `${title} | ${PRODUCT_NAME}`, alternates: { ...base.alternates, canonical: siteUrl(`/es${path}`) } };
}

interface LandingTexts {
  title: string;
  description: string;
  keywords: string[];
}

/** The three languages whose landing head is written out rather than built from the pattern. */
const LANDING_TEXTS: Record<string, LandingTexts> = {
  es: {
    title: "Tovik - Plataforma para planificar novelas y cómics",
    description:
      "Tovik es una plataforma de escritura para novelas y cómics: planifica guiones, crea personajes, diseña mundos y organiza tus proyectos creativos.",
    keywords: ["software para escribir novelas", "planificador de novelas", "guiones de cómic", "worldbuilding", "herramientas para escritores", "Tovik"],
  },
  fr: {
    title: "Tovik - Plateforme de planification de romans et de BD",
    description:
      "Tovik est une plateforme d'écriture pour romans et bandes dessinées : planifiez vos scénarios, créez vos personnages, concevez vos mondes et organisez vos projets créatifs.",
    keywords: ["logiciel d'écriture de roman", "planificateur de roman", "scénario de BD", "worldbuilding", "outils pour auteurs", "Tovik"],
  },
  de: {
    title: "Tovik - Planungsplattform für Romane und Comics",
    description:
      "Tovik ist eine Schreibplattform für Romane und Comics: Skripte planen, Figuren entwickeln, Welten entwerfen und kreative Projekte organisieren.",
    keywords: ["Schreibsoftware für Romane", "Romanplaner", "Comic-Skripte", "Worldbuilding", "Werkzeuge für Autoren", "Tovik"],
  },
};

/** Title, description and keywords of the landing twin of `code`. */
export function landingTexts(code: string): LandingTexts {
  const own = LANDING_TEXTS[code];
  if (own) return own;
  const locale = getLocaleInfo(code);
  return {
    title: `${PRODUCT_NAME} - Novel & Comic Planning Platform in ${locale.nativeName}`,
    description: `Tovik gives ${locale.nativeName} storytellers a focused workspace for novels, comics, manuscripts, characters, maps, lore, worldbuilding, and multi-format export.`,
    keywords: [
      ...[" writing software", " novel planner", " comic script creator", " worldbuilding app", " author tools"].map((suffix) => `${locale.name}${suffix}`),
      "novel writing software",
      "comic creation software",
      "story planning",
      "manuscript editor",
      "worldbuilding",
      PRODUCT_NAME,
    ],
  };
}

const SCREENSHOTS = [
  { path: "/dashboard.png", alt: "Tovik writing workspace dashboard" },
  { path: "/manuscript.png", alt: "Tovik manuscript editor" },
  { path: "/characters dash.png", alt: "Tovik character profiles" },
];

export function languageLandingMetadata(code: string): Metadata {
  const texts = landingTexts(code);
  const url = siteUrl(`/${code}`);
  const images = [
    { url: siteUrl("/tovik.png"), width: 1200, height: 630, alt: texts.title },
    ...SCREENSHOTS.map((shot) => ({ url: siteUrl(encodeURI(shot.path)), width: 1920, height: 1080, alt: shot.alt })),
  ];
  return {
    ...SHARED,
    title: `${texts.title} | ${PRODUCT_NAME}`,
    description: texts.description,
    keywords: texts.keywords,
    alternates: { canonical: url, languages: everyLanguage("/") },
    robots: INDEX_ROBOTS,
    openGraph: {
      title: texts.title,
      description: texts.description,
      url,
      siteName: PRODUCT_NAME,
      locale: getLocaleInfo(code).ogLocale,
      type: "website",
      images,
    },
    twitter: {
      card: "summary_large_image",
      site: PRODUCT_HANDLE,
      creator: PRODUCT_HANDLE,
      title: texts.title,
      description: texts.description,
      images: images.map((image) => image.url),
    },
  };
}

/**
 * The documentation index, English (`code` "en") or a twin. A twin that shows
 * the English text names the English index as canonical; the Spanish one,
 * whose text is its own, names itself.
 */
export function docsIndexMetadata(code: string): Metadata {
  const spanish = code === "es";
  const own = code === "en" ? "/docs" : `/${code}/docs`;
  const title = spanish ? "Documentación" : "Documentation";
  const description = spanish
    ? "Aprende a usar Tovik, la plataforma premium para planificar novelas y construir mundos. Explora nuestras guías y tutoriales."
    : "Learn how to use Tovik, the premium novel planning and worldbuilding platform. Explore our guides and tutorials.";
  const ogTitle = code === "en" ? "Tovik Documentation" : `${title} - ${PRODUCT_NAME}`;
  return {
    ...SHARED,
    title: `${title} | ${PRODUCT_NAME}`,
    description,
    keywords: DEFAULT_KEYWORDS,
    alternates: { canonical: siteUrl(spanish ? own : "/docs"), languages: everyLanguage("/docs") },
    openGraph: { title: ogTitle, description, url: siteUrl(own), type: "website", siteName: PRODUCT_NAME },
    twitter: { card: "summary", title: ogTitle, description },
  };
}

/** Head title and description of an article or its twin, shared by the head metadata and the article's structured data. */
export function docsArticleTexts(article: DocsArticle, code: string): { title: string; description: string; headTitle: string } {
  if (code === "en") {
    const title = article.title.en;
    return { title, description: `Explore the Tovik documentation: ${title}`, headTitle: `${title} | ${PRODUCT_NAME}` };
  }
  const spanish = code === "es";
  const title = spanish ? article.title.es : article.title.en;
  const description = spanish
    ? `Explora la documentación de Tovik sobre ${title}: guías de escritura, tutoriales y buenas prácticas.`
    : `Explore the Tovik documentation for ${title}: writing guides, tutorials, and best practices.`;
  return { title, description, headTitle: `${title} - Tovik Docs | ${PRODUCT_NAME}` };
}

export function docsArticleMetadata(article: DocsArticle, code: string): Metadata {
  const texts = docsArticleTexts(article, code);
  const english = `/docs/${article.slug}`;
  const own = code === "en" ? english : `/${code}${english}`;
  return {
    ...SHARED,
    title: texts.headTitle,
    description: texts.description,
    keywords: DEFAULT_KEYWORDS,
    alternates: { canonical: siteUrl(code === "es" ? own : english), languages: everyLanguage(english) },
    openGraph: { title: `${texts.title} - Tovik Documentation`, description: texts.description, url: siteUrl(own), type: "article", siteName: PRODUCT_NAME },
    twitter: { card: "summary", title: `${texts.title} - Tovik Documentation`, description: texts.description },
  };
}

const BLOG_TITLE = "Tovik Blog - Writing Guides, Tutorials & Worldbuilding Tips";

export function blogIndexMetadata(postCount: number): Metadata {
  const description = `Discover comprehensive writing guides, worldbuilding tutorials, and author tips. ${postCount} articles covering character development, plot structure, dialogue writing, and more.`;
  const ogTitle = "Tovik Blog - Writing Guides & Worldbuilding Tutorials";
  const image = { url: siteUrl("/tovik.png"), width: 1200, height: 630, alt: ogTitle };
  return {
    ...SHARED,
    title: `${BLOG_TITLE} | ${PRODUCT_NAME}`,
    description,
    keywords: [
      "writing blog",
      "author tips",
      "worldbuilding guide",
      "character development",
      "plot structure",
      "dialogue writing",
      "novel writing",
      "fiction writing",
      "storytelling techniques",
      "writing software",
      "creative writing",
      "author resources",
    ],
    alternates: { canonical: siteUrl("/blog") },
    robots: INDEX_ROBOTS,
    openGraph: { title: ogTitle, description, url: siteUrl("/blog"), siteName: PRODUCT_NAME, images: [image], type: "website", locale: "en_US" },
    twitter: { card: "summary_large_image", site: PRODUCT_HANDLE, creator: PRODUCT_HANDLE, title: ogTitle, description, images: [image.url] },
  };
}

/** A post's page. The blog has no language twins, so the only alternate is the English page itself. */
export function blogPostMetadata(post: BlogPost): Metadata {
  const url = siteUrl(`/blog/${post.slug}`);
  const title = post.title.en;
  const description = post.description.en;
  const image = { url: siteUrl(post.heroImage), width: 1200, height: 630, alt: title };
  const keywords = [
    ...post.tags,
    "writing guide",
    "author tips",
    "worldbuilding",
    "character development",
    "novel writing",
    "fiction writing",
    "storytelling",
    "creative writing",
    PRODUCT_NAME.toLowerCase(),
  ].join(", ");
  return {
    ...SHARED,
    title: `${title} | Tovik Blog | ${PRODUCT_NAME}`,
    description,
    keywords,
    alternates: { canonical: url, languages: { en: url } },
    robots: INDEX_ROBOTS,
    openGraph: {
      title: `${title} | Tovik Blog`,
      description,
      url,
      siteName: PRODUCT_NAME,
      type: "article",
      images: [image],
      publishedTime: post.publishDate,
      modifiedTime: post.publishDate,
      authors: ["Tovik Team"],
      section: "Blog",
      tags: [...post.tags],
    },
    twitter: { card: "summary_large_image", site: PRODUCT_HANDLE, creator: PRODUCT_HANDLE, title: `${title} | Tovik Blog`, description, images: [image.url] },
  };
}
