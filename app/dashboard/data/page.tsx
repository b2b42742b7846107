import { DataProtectionPage } from "@/web/data-protection";

export default function DataPage() {
  return <DataProtectionPage />;
}
