import config from "@/context/tovik.config.json";

/**
 * Facts about the public site that the pages, the head metadata and the
 * generated site files share. The origin comes from the product
 * configuration, so the host's About box, the Help menu and the site agree on
 * it; the rest lives only here.
 */
export const SITE_ORIGIN: string = config.website.replace(/\/+$/, "");
export const PRODUCT_NAME: string = config.productName;
export const PRODUCT_VERSION: string = config.version;
export const AUTHOR_NAME: string = config.author;

/** Social-media handles of the product and of its maker, for the social cards. */
export const PRODUCT_HANDLE = "@tovikapp";
export const MAKER_HANDLE = "@vaskorovik";

/** Where the desktop packages are published. */
export const DOWNLOAD_HOST = "https://downloads.tovik.app";

/** The mailboxes the legal pages name. */
export const MAILBOXES = {
  privacy: "privacy@tovik.app",
  support: "support@tovik.app",
} as const;

/** An absolute address on the site for a path that starts with "/" (or "" for the origin itself). */
export function siteUrl(path = ""): string {
  return path === "/" ? SITE_ORIGIN : `${SITE_ORIGIN}${path}`;
}
