import { getLocaleInfo } from "@/i18n/locales";
import { SOFTWARE_APPLICATION } from "@/web/foundation/frame/JsonLd";
import { AUTHOR_NAME, MAKER_HANDLE, PRODUCT_NAME, siteUrl } from "../site-config";

/**
 * The landing page's SoftwareApplication block. It extends the block every
 * document carries in its head (same name, systems, category and offer, same
 * identifier), so a reader of the page meets one description of the product,
 * and it states only facts: no rating that no one gave.
 */
const DESCRIPTIONS: Record<string, string> = {
  en: "Tovik is a comprehensive writing platform for novels and comics. Plan scripts, build characters, design worlds, and organize your creative projects. Free forever, with desktop and web apps.",
  es: "Tovik es una plataforma de escritura completa para novelas y cómics. Planifica guiones, crea personajes, diseña mundos y organiza tus proyectos creativos. Gratis para siempre, con aplicaciones de escritorio y web.",
  fr: "Tovik est une plateforme d'écriture complète pour romans et bandes dessinées. Planifiez vos scénarios, créez vos personnages, concevez vos mondes et organisez vos projets créatifs. Gratuit pour toujours, sur ordinateur et sur le web.",
  de: "Tovik ist eine umfassende Schreibplattform für Romane und Comics. Skripte planen, Figuren entwickeln, Welten entwerfen und kreative Projekte organisieren. Für immer kostenlos, als Desktop- und Web-App.",
};

const FEATURES_EN = [
  "Manuscript editor with @mentions",
  "Character profile management",
  "World building and locations",
  "Quick ideas board",
  "Multi-format export engine",
  "Cloud synchronization",
  "40+ language support",
];

const FEATURES_ES = [
  "Editor de manuscritos con @menciones",
  "Gestión de perfiles de personajes",
  "Construcción de mundos y ubicaciones",
  "Tablero de ideas rápidas",
  "Motor de exportación multiformato",
  "Sincronización en la nube",
  "Más de 40 idiomas",
];

const SCREENSHOTS = ["/dashboard.png", "/manuscript.png", "/characters dash.png", "/locations.png", "/ideas-dash.png", "/export.png"];

/** Today's date as YYYY-MM-DD. */
function today(now: Date): string {
  return now.toISOString().slice(0, 10);
}

export function landingStructuredData(language: string, now = new Date()): Record<string, unknown> {
  const nativeName = getLocaleInfo(language).nativeName;
  return {
    ...SOFTWARE_APPLICATION,
    alternateName: `${PRODUCT_NAME} - Novel Planning & Writing Platform`,
    description:
      DESCRIPTIONS[language] ??
      `Tovik gives ${nativeName} storytellers a focused workspace for novels, comics, manuscripts, characters, maps, lore, worldbuilding, and multi-format export.`,
    url: language === "en" ? siteUrl("/") : siteUrl(`/${language}`),
    offers: { ...SOFTWARE_APPLICATION.offers, availability: "https://schema.org/InStock" },
    author: { "@type": "Person", name: AUTHOR_NAME, url: siteUrl("/"), sameAs: `https://x.com/${MAKER_HANDLE.slice(1)}` },
    publisher: { "@type": "Organization", name: PRODUCT_NAME, url: siteUrl("/") },
    datePublished: "2024-01-01",
    dateModified: today(now),
    inLanguage: language,
    isFamilyFriendly: true,
    screenshot: SCREENSHOTS.map((path) => siteUrl(encodeURI(path))),
    featureList: language === "es" ? FEATURES_ES : FEATURES_EN,
    softwareRequirements: "A modern web browser with JavaScript enabled, or the desktop app.",
    downloadUrl: siteUrl("/download"),
    installUrl: siteUrl("/login"),
  };
}
