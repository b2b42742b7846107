import { defaultMetadata, PrivacyPage } from "@/web/site";

export const metadata = defaultMetadata("/privacy");

export default function Page() {
  return <PrivacyPage />;
}
