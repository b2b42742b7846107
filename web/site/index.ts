// The public site: its header (placed above every route by the app layout),
// the landing page, the documentation and the blog, the download, legal,
// data-usage and not-found pages, their head metadata and the site's
// machine-readable files.
export { Header } from "./header/Header";
export { LandingPage } from "./landing/LandingPage";
export { NotFoundPage } from "./pages/NotFoundPage";
export { DownloadPage } from "./pages/DownloadPage";
export { PrivacyPage, PrivacyPageEs, TermsPage, TermsPageEs } from "./pages/LegalPage";
export { DataUsagePage } from "./pages/DataUsagePage";
export { DocsLayout } from "./docs/DocsLayout";
export { DocsIndexPage } from "./docs/DocsIndexPage";
export { DocsArticlePage } from "./docs/DocsArticlePage";
export { techArticleData } from "./docs/structured-data";
export { BlogIndexPage } from "./blog/BlogIndexPage";
export { BlogPostPage } from "./blog/BlogPostPage";
export { StructuredData } from "./StructuredData";
export { TWIN_LOCALES } from "./routes";
export { SITE_ORIGIN } from "./site-config";
export {
  blogIndexMetadata,
  blogPostMetadata,
  defaultMetadata,
  docsArticleMetadata,
  docsIndexMetadata,
  languageLandingMetadata,
  spanishLegalMetadata,
} from "./metadata";
export { blogSitemapEntries, imageSitemapXml, robotsText, sitemapEntries, sitemapXml, webManifest } from "./site-files";
