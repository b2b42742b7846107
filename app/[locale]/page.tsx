import { languageLandingMetadata, LandingPage, TWIN_LOCALES } from "@/web/site";

// Every language but English has its own copy of the landing page under its
// code; English is the unprefixed "/".
export const dynamicParams = false;

export function generateStaticParams() {
  return TWIN_LOCALES.map((locale) => ({ locale }));
}

export async function generateMetadata({ params }: { params: Promise<{ locale: string }> }) {
  return languageLandingMetadata((await params).locale);
}

export default function LocalizedHomePage() {
  return <LandingPage />;
}
