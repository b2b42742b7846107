import { defaultMetadata, TermsPage } from "@/web/site";

export const metadata = defaultMetadata("/terms");

export default function Page() {
  return <TermsPage />;
}
