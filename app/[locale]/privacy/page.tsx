import { PrivacyPageEs, spanishLegalMetadata } from "@/web/site";

// Only Spanish has its own privacy policy; every other language reads the English page.
export const dynamicParams = false;

export function generateStaticParams() {
  return [{ locale: "es" }];
}

export const metadata = spanishLegalMetadata("/privacy", "Política de Privacidad");

export default function Page() {
  return <PrivacyPageEs />;
}
