import config from "@/context/tovik.config.json";

/**
 * The product as every document's head describes it. The landing page extends
 * this same block (same identifier, systems, category and offer), so the
 * site never gives two different accounts of one product.
 */
export const SOFTWARE_APPLICATION = {
  "@context": "https://schema.org",
  "@type": "SoftwareApplication",
  "@id": `${config.website.replace(/\/+$/, "")}/#software`,
  name: config.productName,
  operatingSystem: "Web, Windows, macOS, Android",
  applicationCategory: "MultimediaApplication",
  offers: { "@type": "Offer", price: "0", priceCurrency: "USD" },
};

// "<" is escaped so no text in the data can close the script element early.
const JSON_TEXT = JSON.stringify(SOFTWARE_APPLICATION).replace(/</g, "\\u003c");

/** The structured-data block search engines read for the product. */
export function JsonLd() {
  return <script type="application/ld+json" dangerouslySetInnerHTML={{ __html: JSON_TEXT }} />;
}
