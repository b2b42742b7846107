import { docsIndexMetadata, DocsIndexPage, TWIN_LOCALES } from "@/web/site";

export const dynamicParams = false;

export function generateStaticParams() {
  return TWIN_LOCALES.map((locale) => ({ locale }));
}

export async function generateMetadata({ params }: { params: Promise<{ locale: string }> }) {
  return docsIndexMetadata((await params).locale);
}

export default function Page() {
  return <DocsIndexPage />;
}
