import { LOCALES, DEFAULT_LOCALE } from "@/i18n/locales";
import { StartPage } from "@/web/site";

// Every language but English has its own copy of the start page under its
// code; English is the unprefixed "/".
export const dynamicParams = false;

export function generateStaticParams() {
  return LOCALES.filter((locale) => locale.code !== DEFAULT_LOCALE).map((locale) => ({ locale: locale.code }));
}

export default function LocalizedHomePage() {
  return <StartPage />;
}
